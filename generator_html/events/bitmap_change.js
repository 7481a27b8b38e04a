$(function () {
    $("#shape{{shape.id}}").on("click", function () {
        var picture = $(this);
        var changed = picture.attr("src") !== picture.attr("data-new");
        picture.attr("src", changed ? picture.attr("data-new") : picture.attr("data-old"));
    });
});